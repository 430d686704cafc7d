// libzip, loaded with dlopen rather than linked, so that a program pays for it and its
// dependencies (libcrypto, bz2, zlib) only when it touches an archive. Only the functions
// the archive operations use are bound; <zip.h> gives their types and constants.
#pragma once

#include "platform/SharedLibrary.h"

#include <string>
#include <zip.h>

namespace zop {

class ZipLibrary {
public:
  struct Functions {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_strerror) strerror = nullptr;
    decltype(&zip_error_init_with_code) errorInitWithCode = nullptr;
    decltype(&zip_error_strerror) errorStrerror = nullptr;
    decltype(&zip_error_fini) errorFini = nullptr;
    decltype(&zip_get_num_entries) getNumEntries = nullptr;
    decltype(&zip_get_name) getName = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_file_strerror) fileStrerror = nullptr;
    decltype(&zip_source_file) sourceFile = nullptr;
    decltype(&zip_source_filep_create) sourceFilepCreate = nullptr;
    decltype(&zip_source_free) sourceFree = nullptr;
    decltype(&zip_file_add) fileAdd = nullptr;
    decltype(&zip_file_replace) fileReplace = nullptr;
    decltype(&zip_source_function_create) sourceFunctionCreate = nullptr;
    decltype(&zip_open_from_source) openFromSource = nullptr;
    decltype(&zip_error_init) errorInit = nullptr;
    decltype(&zip_error_set) errorSet = nullptr;
    decltype(&zip_error_to_data) errorToData = nullptr;
    decltype(&zip_stat_init) statInit = nullptr;
  };

  // Loads fileName and binds the functions; a failure is kept in loaded() and loadError().
  explicit ZipLibrary(const char* fileName);
  ZipLibrary(const ZipLibrary&) = delete;
  ZipLibrary& operator=(const ZipLibrary&) = delete;

  // The process's libzip (libzip.so.4), loaded by the first call and released at exit.
  static const ZipLibrary& Instance();

  // False when the library or one of its functions is missing.
  bool loaded() const { return loaded_; }
  // Why loading failed, as dlerror put it; empty when it did not.
  const std::string& loadError() const { return library_.error(); }

  // Only when loaded().
  const Functions& functions() const { return functions_; }

private:
  bool BindFunctions();

  SharedLibrary library_;
  Functions functions_;
  bool loaded_ = false;
};

} // namespace zop
