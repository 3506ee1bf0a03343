/*
 * Converts the fixed lookup texts from their UTF-8 literals to code page 936 once each, on first
 * use, and keeps them in function-local statics. Later calls therefore return views into the same
 * strings. Precision captions are found at the level minus 6, and any level outside 6 to 12 is
 * refused.
 */
#include "system_texts.h"

#include "gbk_text.h"

#include <array>
#include <stdexcept>

namespace kelvarin {
namespace {

constexpr int kLowestLevel = 6;
constexpr int kHighestLevel = 12;

// One caption per level, 6 to 12; levels 10, 11 and 12 share one text.
constexpr std::array<std::string_view, kHighestLevel - kLowestLevel + 1> kCaptions = {
    "当前搜索精度：低",    // 6
    "当前搜索精度：中低",  // 7
    "当前搜索精度：中",    // 8
    "当前搜索精度：中高",  // 9
    "当前搜索精度：高",    // 10
    "当前搜索精度：高",    // 11
    "当前搜索精度：高",    // 12
};

std::size_t CaptionIndex(int level)
{
    if (level < kLowestLevel || level > kHighestLevel)
        throw std::out_of_range("precision level outside 6 to 12");
    // Level 9, for example, gives index 3.
    return static_cast<std::size_t>(level - kLowestLevel);
}

}  // namespace

const std::array<std::string, 7>& PrecisionCaptions()
{
    // A function-local static, so all seven captions are converted together on first use;
    // PrecisionCaption reads them through here too.
    static const std::array<std::string, kCaptions.size()> gbkCaptions = [] {
        std::array<std::string, kCaptions.size()> captions;
        for (std::size_t i = 0; i < kCaptions.size(); ++i)
            captions[i] = GbkFromUtf8(kCaptions[i]);
        return captions;
    }();
    return gbkCaptions;
}

std::string_view PrecisionCaption(int level)
{
    return PrecisionCaptions()[CaptionIndex(level)];
}

std::string_view HeadingBeforeNumber()
{
    static const std::string text = GbkFromUtf8("您所查的号码是：");
    return text;
}

std::string_view NotFoundBeforeNumber()
{
    static const std::string text = GbkFromUtf8("没有找到");
    return text;
}

std::string_view NotFoundAfterNumber()
{
    static const std::string text = GbkFromUtf8("的记录。");
    return text;
}

std::string NotFoundLine(std::string_view number)
{
    return std::string(NotFoundBeforeNumber()).append(number).append(NotFoundAfterNumber());
}

}  // namespace kelvarin
