# The message catalogue becomes constant tables at build time: zop_make_message_table
# turns MessageCatalogue.txt into MessageCatalogueTable.inc, which MessageCatalogue.cpp
# includes. Include this after zop_foundation is defined.
add_executable(zop_make_message_table ${PROJECT_SOURCE_DIR}/tools/make_message_table.cpp)
target_include_directories(zop_make_message_table PRIVATE ${PROJECT_SOURCE_DIR})

set(zop_message_table ${CMAKE_CURRENT_BINARY_DIR}/MessageCatalogueTable.inc)
add_custom_command(
  OUTPUT ${zop_message_table}
  COMMAND zop_make_message_table ${CMAKE_CURRENT_LIST_DIR}/MessageCatalogue.txt
          ${zop_message_table}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/MessageCatalogue.txt zop_make_message_table
  COMMENT "Generating the message catalogue table"
  VERBATIM)
target_sources(zop_foundation PRIVATE ${zop_message_table})
target_include_directories(zop_foundation PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
