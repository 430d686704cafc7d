# zop_add_grammar(target name grammar.y): runs bison on grammar.y into
# <build>/generated/<folder>/<name>.cpp and .h and adds both to target, which includes
# them as "<folder>/<name>.h" (folder is the current source folder's name).
find_package(BISON 3.8 REQUIRED)

function(zop_add_grammar target name grammar)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(grammar_dir ${generated_dir}/${folder})
  file(MAKE_DIRECTORY ${grammar_dir})
  bison_target(${name} ${grammar} ${grammar_dir}/${name}.cpp
               DEFINES_FILE ${grammar_dir}/${name}.h
               COMPILE_FLAGS "-Wall -Werror")
  target_sources(${target} PRIVATE ${BISON_${name}_OUTPUTS})
  # The stacks never grow, so the parser never frees one; GCC cannot see that.
  set_source_files_properties(${grammar_dir}/${name}.cpp PROPERTIES
                              COMPILE_OPTIONS -Wno-free-nonheap-object)
  target_include_directories(${target} PRIVATE ${generated_dir})
endfunction()
