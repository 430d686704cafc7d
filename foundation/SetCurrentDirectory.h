// Makes a folder the current one for the life of a local object: the folder that was
// current before comes back when the object goes, also while an exception unwinds.
#pragma once

#include <string>

namespace zop {

class CSetCurrentDirectory {
public:
  // A folder that cannot be made current leaves the current one as it is.
  explicit CSetCurrentDirectory(const std::u16string& folder);
  virtual ~CSetCurrentDirectory();
  CSetCurrentDirectory(const CSetCurrentDirectory&) = delete;
  CSetCurrentDirectory& operator=(const CSetCurrentDirectory&) = delete;

private:
  std::string m_savedFolder; // native form; empty when the current folder was unknown
};

} // namespace zop
