// Fixed identity and settings of the application, set when it is built.
#pragma once

#include <string_view>

// The version is the project's (CMakeLists.txt), given by the build.
#if !defined(VELMO_VERSION) || !defined(VELMO_VERSION_MAJOR) || !defined(VELMO_VERSION_MINOR) || \
    !defined(VELMO_VERSION_PATCH)
#error "VELMO_VERSION and its parts are set by CMake (target velmo-core)"
#endif

namespace velmo {

inline constexpr std::string_view kProductName = "Velmo";
inline constexpr std::string_view kVersion = VELMO_VERSION;
inline constexpr unsigned kVersionMajor = VELMO_VERSION_MAJOR;
inline constexpr unsigned kVersionMinor = VELMO_VERSION_MINOR;
inline constexpr unsigned kVersionPatch = VELMO_VERSION_PATCH;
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
