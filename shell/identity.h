// Fixed identity and settings of the application, set when it is built.
#pragma once

#include <string_view>

#ifndef VELMO_VERSION
#define VELMO_VERSION "0.0.0"
#endif

namespace velmo {

inline constexpr std::string_view kProductName = "Velmo";
inline constexpr std::string_view kVersion = VELMO_VERSION;
inline constexpr const char* kAppId = "velmo";  // program, icon and desktop-entry name
inline constexpr const char* kWindowTitle = "Велмо — личный фэн-шуй";

inline constexpr const char* kScheme = "velmo";
inline constexpr std::string_view kOrigin = "velmo://app";
inline constexpr const char* kStartUri = "velmo://app/index.html";

inline constexpr int kWindowWidth = 420;
inline constexpr int kWindowHeight = 880;
inline constexpr int kMinWidth = 360;
inline constexpr int kMinHeight = 640;

}  // namespace velmo
