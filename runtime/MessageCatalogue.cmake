# The message catalogue becomes constant tables at build time: zop_make_message_table
# turns MessageCatalogue.txt into MessageCatalogueTable.inc, which MessageCatalogue.cpp
# includes, and into the named ids of "runtime/MessageIds.h". Include this after
# zop_runtime is defined.
add_executable(zop_make_message_table ${PROJECT_SOURCE_DIR}/tools/make_message_table.cpp)
target_include_directories(zop_make_message_table PRIVATE ${PROJECT_SOURCE_DIR})

set(zop_message_table ${CMAKE_CURRENT_BINARY_DIR}/MessageCatalogueTable.inc)
set(zop_message_include_dir ${CMAKE_CURRENT_BINARY_DIR}/include)
set(zop_message_ids ${zop_message_include_dir}/runtime/MessageIds.h)
add_custom_command(
  OUTPUT ${zop_message_table} ${zop_message_ids}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zop_message_include_dir}/runtime
  COMMAND zop_make_message_table ${CMAKE_CURRENT_LIST_DIR}/MessageCatalogue.txt
          ${zop_message_table} ${zop_message_ids}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/MessageCatalogue.txt zop_make_message_table
  COMMENT "Generating the message catalogue table and ids"
  VERBATIM)
target_sources(zop_runtime PRIVATE ${zop_message_table} ${zop_message_ids})
target_include_directories(zop_runtime PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_include_directories(zop_runtime PUBLIC ${zop_message_include_dir})
