#pragma once

// The maker's addresses, in one place so that a distributor changes them
// here. Names under the reserved .example domain point at nobody's host.
namespace kelvarin {

inline constexpr char kSiteAddress[] = "https://www.orvane.example/";
inline constexpr char kStartPageAddress[] = "www.orvane.example";
inline constexpr char kSiblingSiteAddress[] = "https://postcode.orvane.example/";
inline constexpr char kSupportMailAddress[] = "support@orvane.example";

}  // namespace kelvarin
