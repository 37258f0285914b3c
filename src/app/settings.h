#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

// Advert network credentials and store identities. Every one of them ends up in a URL or an
// SDK call, so each is held to its exact form when loaded.
struct Settings {
  std::string videoAppID;
  std::string networkOneKey;
  std::string networkTwoAccount;
  std::string networkTwoPlacement;
  std::string surveyKey;
  std::string googleAppID;
  std::string appleAppID;
  std::string iosStoreHost;
  std::string androidStoreHost;

  bool operator==(const Settings&) const = default;
};

// A settings file that cannot be used. what() is one line naming the file and, where there is
// one, the field: never the value, which may be a credential.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A real settings file is a few hundred bytes; anything larger than this is not one.
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Reads and checks the whole file: every field present, a string of its form, nothing else.
Settings loadSettings(const std::filesystem::path& file);

// The forms, one per kind of field.
bool isLowerHex(std::string_view text, std::size_t length);
bool isDecimal(std::string_view text, std::size_t length);
bool isNetworkOneKey(std::string_view text);   // 86 of A-Z a-z 0-9 - _
bool isLowercaseUuid(std::string_view text);   // 8-4-4-4-12 lowercase hexadecimal digits
bool isAndroidPackage(std::string_view text);  // com.example.app
bool isHostName(std::string_view text);        // DNS name: no scheme, port or path

}  // namespace app
