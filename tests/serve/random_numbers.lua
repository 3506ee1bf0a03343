-- wrk: each request asks GET /v1/lookup for a number drawn at random from
-- the kinds the table holds (mobile blocks, fixed lines, carrier blocks).
local starts = {"1380013", "1591234", "1769536", "1991234", "13010", "0755", "010", "0871"}

request = function()
  local number = starts[math.random(#starts)]
  local length = number:sub(1, 1) == "0" and 12 or 11
  while #number < length do
    number = number .. math.random(0, 9)
  end
  return wrk.format("GET", "/v1/lookup?number=" .. number)
end
