# The message catalogue becomes constant tables at build time: zop_make_message_table
# turns MessageCatalogue.txt into MessageCatalogueTable.inc, which MessageCatalogue.cpp
# includes, into the named ids of "runtime/MessageIds.h", and into the Markdown table of
# docs/messages.md (the target zop_update_message_docs puts it there); and, through
# zop_add_message_help_pages, into zopEdit's help pages. Include this after zop_runtime
# is defined.
add_executable(zop_make_message_table ${PROJECT_SOURCE_DIR}/tools/make_message_table.cpp)
target_include_directories(zop_make_message_table PRIVATE ${PROJECT_SOURCE_DIR})

set(zop_message_table ${CMAKE_CURRENT_BINARY_DIR}/MessageCatalogueTable.inc)
set(zop_message_include_dir ${CMAKE_CURRENT_BINARY_DIR}/include)
set(zop_message_ids ${zop_message_include_dir}/runtime/MessageIds.h)
set(zop_message_markdown ${CMAKE_CURRENT_BINARY_DIR}/MessageTable.md CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${zop_message_table} ${zop_message_ids} ${zop_message_markdown}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zop_message_include_dir}/runtime
  COMMAND zop_make_message_table ${CMAKE_CURRENT_LIST_DIR}/MessageCatalogue.txt
          ${zop_message_table} ${zop_message_ids} ${zop_message_markdown}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/MessageCatalogue.txt zop_make_message_table
  COMMENT "Generating the message catalogue table and ids"
  VERBATIM)
target_sources(zop_runtime PRIVATE ${zop_message_table} ${zop_message_ids} ${zop_message_markdown})
target_include_directories(zop_runtime PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_include_directories(zop_runtime PUBLIC ${zop_message_include_dir})

add_custom_target(zop_update_message_docs
  COMMAND zop_make_message_table --splice ${zop_message_markdown} ${PROJECT_SOURCE_DIR}/docs/messages.md
  DEPENDS ${zop_message_markdown}
  COMMENT "Putting the message table into docs/messages.md"
  VERBATIM)

# zopEdit's help page of each message, named as zopGen's records name it, and their list,
# written into each folder given (full paths). The target runs the generator when the
# catalogue changes; it rewrites only the pages whose text changed.
function(zop_add_message_help_pages target)
  set(catalogue ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/MessageCatalogue.txt)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND zop_make_message_table --help-pages ${catalogue} ${stamp} ${ARGN}
    DEPENDS ${catalogue} zop_make_message_table
    COMMENT "Writing the message help pages"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${stamp})
endfunction()
