// zopEdit's application profile: sections of entries in one INI file (QSettings), as the
// framework's profile functions read and write them. Every write is on disk when it
// returns, written whole through a temporary file, so another zopEdit reads it at once;
// every read sees what other processes wrote before it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSettings;

namespace zop {

class CAppProfile {
public:
  // The profile in the INI file filePath; the file and its folders are made at the first
  // write.
  explicit CAppProfile(const std::u16string& filePath);
  ~CAppProfile();
  CAppProfile(const CAppProfile&) = delete;
  CAppProfile& operator=(const CAppProfile&) = delete;

  const std::u16string& FilePath() const { return filePath_; }

  // The entry's text; defaultValue when the section or the entry is missing.
  std::u16string GetProfileString(const std::u16string& section, const std::u16string& entry,
                                  const std::u16string& defaultValue = u"") const;
  // The entry's number; defaultValue when it is missing or no number (in int's range).
  int GetProfileInt(const std::u16string& section, const std::u16string& entry,
                    int defaultValue) const;
  // False when the file could not be written.
  bool WriteProfileString(const std::u16string& section, const std::u16string& entry,
                          const std::u16string& value);
  bool WriteProfileInt(const std::u16string& section, const std::u16string& entry, int value);
  // Bytes, kept as upper-case hexadecimal text; nothing when missing or not such text.
  std::optional<std::vector<unsigned char>> GetProfileBinary(const std::u16string& section,
                                                             const std::u16string& entry) const;
  bool WriteProfileBinary(const std::u16string& section, const std::u16string& entry,
                          const std::vector<unsigned char>& bytes);
  // Removing what is not there succeeds.
  bool RemoveProfileEntry(const std::u16string& section, const std::u16string& entry);
  bool RemoveProfileSection(const std::u16string& section);

  // Whether the section holds an entry or a section below it ("a\b" names b inside a).
  bool HasSection(const std::u16string& section) const;
  bool HasEntry(const std::u16string& section, const std::u16string& entry) const;
  // Writes what is pending and reads what others wrote; false when that fails.
  bool Flush() { return Sync(); }
  // Whether writes can succeed: the file is writable, or can be made.
  bool IsWritable() const;

private:
  bool Sync() const;

  std::u16string filePath_;
  std::unique_ptr<QSettings> settings_;
};

// The profile file of a product key and a profile name below the configuration folder:
// "Software\Vendrel\ZOP-2019" and "zopEdit" give <folder>/Vendrel/ZOP-2019/zopEdit.conf
// (a leading "Software" level is dropped, as every user's configuration is software's).
std::u16string ProfilePathFor(const std::u16string& configFolder, const std::u16string& productKey,
                              const std::u16string& profileName);

// The user's configuration folder: $XDG_CONFIG_HOME, else Qt's generic one (~/.config).
std::u16string UserConfigFolder();

// zopEdit's profile file: ProfilePathFor of the user's configuration folder, the product key
// and "zopEdit".
std::u16string DefaultProfilePath();

} // namespace zop
