#include "system_texts.h"

#include "gbk_text.h"

#include <array>
#include <stdexcept>

namespace kelvarin {
namespace {

constexpr int kLowestLevel = 6;
constexpr int kHighestLevel = 12;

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
    return static_cast<std::size_t>(level - kLowestLevel);
}

}  // namespace

std::string_view PrecisionCaption(int level)
{
    static const auto gbkCaptions = [] {
        std::array<std::string, kCaptions.size()> captions;
        for (std::size_t i = 0; i < kCaptions.size(); ++i)
            captions[i] = GbkFromUtf8(kCaptions[i]);
        return captions;
    }();
    return gbkCaptions[CaptionIndex(level)];
}

std::string HeadingLine(std::string_view number)
{
    static const std::string prefix = GbkFromUtf8("您所查的号码是：");
    return prefix + std::string(number);
}

std::string NotFoundLine(std::string_view number)
{
    static const std::string prefix = GbkFromUtf8("没有找到");
    static const std::string suffix = GbkFromUtf8("的记录。");
    return prefix + std::string(number) + suffix;
}

}  // namespace kelvarin
