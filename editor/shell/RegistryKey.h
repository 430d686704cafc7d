// The registry of zopEdit on Linux: a root is a profile file (CAppProfile), a key a
// section of it ("Settings\Editor" is the section Editor inside Settings), a value an
// entry. A section exists while it holds an entry; creating one writes nothing, so a
// created key without values is not found by a later open.
#pragma once

#include <cstdint>
#include <string>

namespace zop {

// Result codes in m_lLastError, by their Windows numbers.
constexpr std::int32_t kRegistryOk = 0;
constexpr std::int32_t kRegistryNotFound = 2;      // ERROR_FILE_NOT_FOUND
constexpr std::int32_t kRegistryAccessDenied = 5;  // ERROR_ACCESS_DENIED
constexpr std::int32_t kRegistryInvalidData = 13;  // ERROR_INVALID_DATA

class CRegistryKey {
public:
  // Under zopEdit's own profile file (DefaultProfilePath).
  CRegistryKey();
  // Under the profile file rootFile.
  explicit CRegistryKey(std::u16string rootFile);

  // Empty subkey, the default root, lazy writing.
  void Reset();
  // An empty subkey clears m_strSubKey. Otherwise creates the key (create) or opens it
  // for reading (readOnly) or for reading and writing; on success it becomes
  // m_strSubKey and, unless m_bLazyWrite, the file is flushed. False with m_lLastError
  // set on failure.
  bool SetKey(const std::u16string& subKey, bool create, bool readOnly);
  // The value name of m_strSubKey as a 32-bit number (decimal, signed or unsigned);
  // defaultValue when the key or value is missing or no such number.
  std::uint32_t ReadDword(const std::u16string& name, std::uint32_t defaultValue);

  std::int32_t m_lLastError = kRegistryOk;
  std::u16string m_strRootFile;
  bool m_bLazyWrite = true;
  std::u16string m_strSubKey;
};

} // namespace zop
