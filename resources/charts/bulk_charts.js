'use strict';

// Draws the counts the program hands in with kelvarinShow({title, kind,
// names, rows}), kind 'bar' or 'pie'; names and rows are parallel arrays,
// most rows first. kelvarinPng() gives the chart as a PNG data URL.
(function () {
  const font = '"Noto Sans CJK SC", "WenQuanYi Zen Hei", sans-serif';
  // A bar chart shows this many names at once; a slider scrolls the rest.
  const barsInView = 20;
  // ECharts' own nine colours and three more, so that the twelve slices of
  // a pie differ; the last, the slice of all others, is grey.
  const pieColours = ['#5470c6', '#91cc75', '#fac858', '#ee6666', '#73c0de', '#3ba272',
                      '#fc8452', '#9a60b4', '#ea7ccc', '#8d6e63', '#26a69a', '#bdbdbd'];
  let chart = null;
  let draws = 0;

  function theChart() {
    if (chart === null) {
      chart = echarts.init(document.getElementById('chart'), null, { renderer: 'canvas' });
      window.addEventListener('resize', function () { chart.resize(); });
    }
    return chart;
  }

  function title(data) {
    return { text: data.title, left: 'center', top: 4, textStyle: { fontSize: 14, fontFamily: font } };
  }

  function barOption(data) {
    const scrolls = data.names.length > barsInView;
    const option = {
      title: title(data),
      tooltip: { trigger: 'axis', axisPointer: { type: 'shadow' } },
      // Room on the right for the figure after the longest bar (and the
      // slider): containLabel counts the axis labels only.
      grid: { left: 8, right: scrolls ? 96 : 64, top: 36, bottom: 8, containLabel: true },
      xAxis: { type: 'value', minInterval: 1, axisLabel: { fontFamily: font } },
      // Horizontal bars: long Chinese names read across, most rows on top.
      yAxis: {
        type: 'category', inverse: true, data: data.names,
        axisLabel: { fontFamily: font, interval: 0, width: 110, overflow: 'truncate' }
      },
      series: [{
        type: 'bar', data: data.rows, barMaxWidth: 28,
        label: { show: true, position: 'right', fontFamily: font,
                 formatter: function (bar) { return bar.value.toLocaleString('en-US'); } }
      }]
    };
    if (scrolls) {
      option.dataZoom = [
        { type: 'slider', yAxisIndex: 0, startValue: 0, endValue: barsInView - 1, right: 8, width: 18,
          showDetail: false },
        { type: 'inside', yAxisIndex: 0, zoomOnMouseWheel: false, moveOnMouseWheel: true }
      ];
    }
    return option;
  }

  function pieOption(data) {
    // Shares to one decimal of the exact total, as the table beside shows
    // them; ECharts' own rounds them to add up to 100.
    const total = data.rows.reduce(function (sum, rows) { return sum + rows; }, 0);
    function share(rows) { return (100 * rows / total).toFixed(1) + '%'; }
    return {
      title: title(data),
      color: pieColours,
      tooltip: { trigger: 'item',
                 formatter: function (slice) {
                   return slice.name + ': ' + slice.value.toLocaleString('en-US') + ' (' +
                          share(slice.value) + ')';
                 } },
      legend: { type: 'scroll', orient: 'vertical', left: 8, top: 36, bottom: 8,
                textStyle: { fontFamily: font } },
      series: [{
        type: 'pie', radius: ['0%', '58%'], center: ['56%', '55%'],
        data: data.names.map(function (name, i) { return { name: name, value: data.rows[i] }; }),
        label: { formatter: function (slice) { return slice.name + '\n' + share(slice.value); },
                 fontFamily: font },
        minShowLabelAngle: 4
      }]
    };
  }

  window.kelvarinShow = function (data) {
    // No animation: the chart follows counts arriving several times a
    // second, and a saved picture must show the bars at full length.
    const option = data.kind === 'pie' ? pieOption(data) : barOption(data);
    option.animation = false;
    theChart().setOption(option, { notMerge: true });
    draws += 1;
    return draws;
  };

  window.kelvarinDraws = function () { return draws; };

  window.kelvarinPng = function () {
    if (chart === null)
      return '';
    return chart.getDataURL({ type: 'png', pixelRatio: 2, backgroundColor: '#fff' });
  };
})();
