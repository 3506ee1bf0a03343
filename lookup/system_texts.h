#pragma once

#include <array>
#include <string>
#include <string_view>

// Fixed texts of the lookup, in UTF-8 for the source and as the code page
// 936 bytes that the results log holds.
namespace kelvarin {

inline constexpr std::string_view kInputErrorText =
    "请正确输入您要查找号码，区号加电话号码（如：010543216789）";
inline constexpr std::string_view kInputErrorTitle = "输入错误";

// The status-bar caption of a precision level (6 to 12), in code page 936.
std::string_view PrecisionCaption(int level);

// The captions of the levels 6 to 12 in turn, for a caller that shows
// several: one look-up of the converted texts instead of one per level.
const std::array<std::string, 7>& PrecisionCaptions();

// "没有找到" + number + "的记录。", in code page 936.
std::string NotFoundLine(std::string_view number);

// The fixed parts of those lines, in code page 936, for callers that put the
// number between them without a heap allocation: the heading's text before
// the number, and the not-found line's before and after it.
std::string_view HeadingBeforeNumber();
std::string_view NotFoundBeforeNumber();
std::string_view NotFoundAfterNumber();

}  // namespace kelvarin
