#include "platform/libraries/ZipLibrary.h"

namespace zop {

ZipLibrary::ZipLibrary(const char* fileName) : library_(fileName) { loaded_ = BindFunctions(); }

bool ZipLibrary::BindFunctions() {
  return library_.Bind("zip_open", functions_.open) &&
         library_.Bind("zip_close", functions_.close) &&
         library_.Bind("zip_discard", functions_.discard) &&
         library_.Bind("zip_strerror", functions_.strerror) &&
         library_.Bind("zip_error_init_with_code", functions_.errorInitWithCode) &&
         library_.Bind("zip_error_strerror", functions_.errorStrerror) &&
         library_.Bind("zip_error_fini", functions_.errorFini) &&
         library_.Bind("zip_get_num_entries", functions_.getNumEntries) &&
         library_.Bind("zip_get_name", functions_.getName) &&
         library_.Bind("zip_fopen_index", functions_.fopenIndex) &&
         library_.Bind("zip_fread", functions_.fread) &&
         library_.Bind("zip_fclose", functions_.fclose) &&
         library_.Bind("zip_file_strerror", functions_.fileStrerror) &&
         library_.Bind("zip_source_file", functions_.sourceFile) &&
         library_.Bind("zip_source_filep_create", functions_.sourceFilepCreate) &&
         library_.Bind("zip_source_free", functions_.sourceFree) &&
         library_.Bind("zip_file_add", functions_.fileAdd) &&
         library_.Bind("zip_file_replace", functions_.fileReplace) &&
         library_.Bind("zip_source_function_create", functions_.sourceFunctionCreate) &&
         library_.Bind("zip_open_from_source", functions_.openFromSource) &&
         library_.Bind("zip_error_init", functions_.errorInit) &&
         library_.Bind("zip_error_set", functions_.errorSet) &&
         library_.Bind("zip_error_to_data", functions_.errorToData) &&
         library_.Bind("zip_stat_init", functions_.statInit);
}

const ZipLibrary& ZipLibrary::Instance() {
  static const ZipLibrary library("libzip.so.4");
  return library;
}

} // namespace zop
