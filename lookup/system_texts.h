#pragma once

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

// "您所查的号码是：" followed by the number, in code page 936.
std::string HeadingLine(std::string_view number);

// "没有找到" + number + "的记录。", in code page 936.
std::string NotFoundLine(std::string_view number);

}  // namespace kelvarin
