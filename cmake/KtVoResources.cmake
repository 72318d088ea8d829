# Build-time resources: the icon font, placeholder pictures, translations and
# the compiled-in bundle that carries them. Every generated file is made by a
# project script from tables of our own; nothing is downloaded.
#
#   ktvo_generate_iconfont(<target> OUTPUT <ttf> [TABLES <file>...] [FAMILY <name>]
#                          [MANIFEST <file>])
#       Draws the icon font. Without TABLES it takes every glyph table of the
#       project (ktvo_iconfont_tables). The font is built before <target>.
#   ktvo_iconfont_tables(<var>)
#       The project's glyph tables: client/*/resources/iconfont.glyphs and
#       web/*/resources/iconfont.glyphs.
#   ktvo_generate_pictures(<target> OUTPUT_DIR <dir> TABLES <file>... FILES_VAR <var>)
#       Draws the pictures the tables list below <dir>; <var> gets one
#       "<resource path>=<file>" entry per picture.
#   ktvo_generate_translation(<target> OUTPUT <qm> TS <file>...)
#       Compiles the .ts files into one .qm with lrelease.
#   ktvo_add_resource_bundle(<target> NAME <name> FILES <resource path>=<file>...)
#       Packs the files into <target> with rcc under the root prefix "/"; the
#       bundle's init function is qInitResources_<name> (Q_INIT_RESOURCE(<name>)).
#   ktvo_add_data_movies(<target> TABLE <movies.list> [DIR_VAR <var>])
#       Draws the animations of the table (rows of make_movies.py) into the
#       data folder beside the programs (Resources/) before <target>; the
#       step is the target <target>_movies, and <var> (a cache entry) names
#       the folder for the tests that copy them into a data folder of theirs.
include_guard(GLOBAL)

set(KTVO_PYTHON /usr/bin/python3)
get_filename_component(KTVO_ARTWORK_DIR ${CMAKE_CURRENT_LIST_DIR}/../scripts/artwork ABSOLUTE)
set(KTVO_ARTWORK_SCRIPTS ${KTVO_ARTWORK_DIR}/shapes.py ${KTVO_ARTWORK_DIR}/make_iconfont.py
                         ${KTVO_ARTWORK_DIR}/make_pictures.py)
# The pictures and the data animations go through share.py: with
# KTVO_ARTWORK_SHARE set (scripts/test.sh sets it), the build trees of one
# run draw them once.
set(KTVO_ARTWORK_SHARE ${KTVO_ARTWORK_DIR}/share.py)

function(ktvo_iconfont_tables var)
  file(GLOB _tables CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/client/*/resources/iconfont.glyphs
       ${CMAKE_SOURCE_DIR}/client/*/*/resources/iconfont.glyphs
       ${CMAKE_SOURCE_DIR}/web/*/resources/iconfont.glyphs)
  list(SORT _tables)
  set(${var} ${_tables} PARENT_SCOPE)
endfunction()

function(_ktvo_attach target file)
  get_filename_component(_name ${file} NAME)
  string(MAKE_C_IDENTIFIER "${target}_${_name}" _step)
  add_custom_target(${_step} DEPENDS ${file})
  add_dependencies(${target} ${_step})
endfunction()

function(ktvo_generate_iconfont target)
  cmake_parse_arguments(ARG "" "OUTPUT;FAMILY;MANIFEST" "TABLES" ${ARGN})
  if(NOT ARG_OUTPUT)
    message(FATAL_ERROR "ktvo_generate_iconfont: OUTPUT is required")
  endif()
  if(NOT ARG_TABLES)
    ktvo_iconfont_tables(ARG_TABLES)
  endif()
  if(NOT ARG_FAMILY)
    set(ARG_FAMILY iconfont)
  endif()
  set(_outputs ${ARG_OUTPUT})
  set(_manifest)
  if(ARG_MANIFEST)
    list(APPEND _outputs ${ARG_MANIFEST})
    set(_manifest --manifest ${ARG_MANIFEST})
  endif()
  add_custom_command(OUTPUT ${_outputs}
    COMMAND ${KTVO_PYTHON} ${KTVO_ARTWORK_DIR}/make_iconfont.py --output ${ARG_OUTPUT}
            --family ${ARG_FAMILY} ${_manifest} ${ARG_TABLES}
    DEPENDS ${ARG_TABLES} ${KTVO_ARTWORK_SCRIPTS}
    COMMENT "Drawing the icon font ${ARG_OUTPUT}"
    VERBATIM)
  _ktvo_attach(${target} ${ARG_OUTPUT})
endfunction()

function(ktvo_generate_pictures target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;FILES_VAR" "TABLES" ${ARGN})
  set(_files)
  set(_entries)
  foreach(_table ${ARG_TABLES})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_table})
    file(STRINGS ${_table} _rows ENCODING UTF-8)
    foreach(_row ${_rows})
      if(_row MATCHES "^[ \t]*([^# \t][^ \t]*)[ \t]")
        set(_path ${CMAKE_MATCH_1})
        list(APPEND _files ${ARG_OUTPUT_DIR}/${_path})
        list(APPEND _entries "${_path}=${ARG_OUTPUT_DIR}/${_path}")
      endif()
    endforeach()
  endforeach()
  if(_files)
    add_custom_command(OUTPUT ${_files}
      COMMAND ${KTVO_PYTHON} ${KTVO_ARTWORK_SHARE} --output-dir ${ARG_OUTPUT_DIR}
              --key ${ARG_TABLES} --key ${KTVO_ARTWORK_SCRIPTS} --
              ${KTVO_PYTHON} ${KTVO_ARTWORK_DIR}/make_pictures.py --output-dir ${ARG_OUTPUT_DIR}
              ${ARG_TABLES}
      DEPENDS ${ARG_TABLES} ${KTVO_ARTWORK_SCRIPTS} ${KTVO_ARTWORK_SHARE}
      COMMENT "Drawing placeholder pictures in ${ARG_OUTPUT_DIR}"
      VERBATIM)
    string(MAKE_C_IDENTIFIER "${target}_pictures" _step)
    add_custom_target(${_step} DEPENDS ${_files})
    add_dependencies(${target} ${_step})
  endif()
  set(${ARG_FILES_VAR} ${_entries} PARENT_SCOPE)
endfunction()

function(ktvo_generate_translation target)
  cmake_parse_arguments(ARG "" "OUTPUT" "TS" ${ARGN})
  find_program(KTVO_LRELEASE lrelease PATHS /usr/lib/qt5/bin NO_DEFAULT_PATH)
  find_program(KTVO_LRELEASE lrelease REQUIRED)
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${KTVO_LRELEASE} -silent ${ARG_TS} -qm ${ARG_OUTPUT}
    DEPENDS ${ARG_TS}
    COMMENT "Compiling the translation ${ARG_OUTPUT}"
    VERBATIM)
  _ktvo_attach(${target} ${ARG_OUTPUT})
endfunction()

function(ktvo_add_resource_bundle target)
  cmake_parse_arguments(ARG "" "NAME" "FILES" ${ARGN})
  set(_qrc ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.qrc)
  set(_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${ARG_NAME}.cpp)
  set(_body "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
  set(_deps)
  foreach(_entry ${ARG_FILES})
    string(FIND "${_entry}" "=" _eq)
    string(SUBSTRING "${_entry}" 0 ${_eq} _alias)
    math(EXPR _from "${_eq} + 1")
    string(SUBSTRING "${_entry}" ${_from} -1 _file)
    string(APPEND _body "  <file alias=\"${_alias}\">${_file}</file>\n")
    list(APPEND _deps ${_file})
  endforeach()
  string(APPEND _body "</qresource>\n</RCC>\n")
  file(GENERATE OUTPUT ${_qrc} CONTENT "${_body}")
  add_custom_command(OUTPUT ${_cpp}
    COMMAND Qt5::rcc --name ${ARG_NAME} --output ${_cpp} ${_qrc}
    DEPENDS ${_qrc} ${_deps}
    COMMENT "Packing the resources ${ARG_NAME}"
    VERBATIM)
  set_source_files_properties(${_cpp} PROPERTIES GENERATED TRUE SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${_cpp})
endfunction()

function(ktvo_add_data_movies target)
  cmake_parse_arguments(ARG "" "TABLE;DIR_VAR" "" ${ARGN})
  set(_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Resources)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_TABLE})
  file(STRINGS ${ARG_TABLE} _rows ENCODING UTF-8)
  set(_movies)
  foreach(_row ${_rows})
    if(_row MATCHES "^[ \t]*([^# \t][^ \t]*)[ \t]")
      list(APPEND _movies ${_dir}/${CMAKE_MATCH_1})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${_movies}
    COMMAND ${KTVO_PYTHON} ${KTVO_ARTWORK_SHARE} --output-dir ${_dir}
            --key ${ARG_TABLE} --key ${KTVO_ARTWORK_DIR}/make_movies.py --
            ${KTVO_PYTHON} ${KTVO_ARTWORK_DIR}/make_movies.py --output-dir ${_dir} ${ARG_TABLE}
    DEPENDS ${ARG_TABLE} ${KTVO_ARTWORK_DIR}/make_movies.py ${KTVO_ARTWORK_SHARE}
    COMMENT "Drawing the animations of ${target} in ${_dir}"
    VERBATIM)
  add_custom_target(${target}_movies DEPENDS ${_movies})
  add_dependencies(${target} ${target}_movies)
  if(ARG_DIR_VAR)
    set(${ARG_DIR_VAR} ${_dir} CACHE INTERNAL "")
  endif()
endfunction()
