# Precompiled headers: one set of the Qt Core, GoogleTest and standard headers
# for the test binaries, one of the Qt Core and standard headers for the
# libraries and programs. Each set is compiled once and reused by every
# target that links Qt Core (KTVO_PCH=OFF turns it off).
option(KTVO_PCH "Precompiled headers for Qt, GoogleTest and the standard library" ON)

set(_ktvo_pch_std <algorithm> <atomic> <chrono> <cstdint> <cstring> <functional> <map>
                  <memory> <mutex> <string> <thread> <utility> <vector>)
set(_ktvo_pch_qt <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QDir> <QFile>
                 <QFileInfo> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList>
                 <QMap> <QMutex> <QObject> <QPointer> <QString> <QStringList> <QThread>
                 <QTimer> <QVariant> <QVector>)

# Targets whose own code uses names that Qt's headers turn into keywords
# (the Socket.IO client's emit()), so Qt may not come first.
set(KTVO_PCH_EXCLUDE KtVoSio_tests KtVoSio_bench)

function(_ktvo_pch_base name)
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_main.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE Qt5::Core ${ARGN})
endfunction()

function(_ktvo_pch_targets dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    _ktvo_pch_targets(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level CMakeLists, after every target exists.
function(ktvo_apply_precompiled_headers)
  if(NOT KTVO_PCH)
    return()
  endif()
  _ktvo_pch_base(ktvo_pch_lib)
  target_precompile_headers(ktvo_pch_lib PRIVATE ${_ktvo_pch_std} ${_ktvo_pch_qt})
  if(TARGET GTest::gtest)
    _ktvo_pch_base(ktvo_pch_test GTest::gtest GTest::gmock)
    target_compile_options(ktvo_pch_test PRIVATE ${KTVO_TEST_OPT})
    target_precompile_headers(ktvo_pch_test PRIVATE <gtest/gtest.h> <gmock/gmock.h>
                              ${_ktvo_pch_std} ${_ktvo_pch_qt})
  endif()
  get_target_property(_base_opts ktvo_pch_lib COMPILE_OPTIONS)
  _ktvo_pch_targets(${CMAKE_SOURCE_DIR} _all)
  foreach(_t ${_all})
    if(_t MATCHES "^ktvo_pch_" OR _t IN_LIST KTVO_PCH_EXCLUDE)
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(_own ${_t} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_own OR _reuse)
      continue()
    endif()
    get_target_property(_opts ${_t} COMPILE_OPTIONS)
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    if(NOT _libs)
      continue()
    endif()
    # Only targets that see Qt Core's headers, with the project's own flags.
    if(NOT "Qt5::Core" IN_LIST _libs AND NOT "Qt5::Widgets" IN_LIST _libs
       AND NOT "Qt5::Gui" IN_LIST _libs AND NOT "Qt5::Network" IN_LIST _libs)
      continue()
    endif()
    # The header sets are C++ only.
    get_target_property(_srcs ${_t} SOURCES)
    list(FILTER _srcs INCLUDE REGEX "\\.c$")
    if(_srcs)
      continue()
    endif()
    # Warning switches leave the header set valid; other options of the
    # target's own may not.
    set(_other_opts ${_opts})
    if(_base_opts)
      list(REMOVE_ITEM _other_opts ${_base_opts})
    endif()
    list(FILTER _other_opts EXCLUDE REGEX "^-W")
    if(KTVO_TEST_OPT AND "GTest::gtest" IN_LIST _libs)
      list(REMOVE_ITEM _other_opts ${KTVO_TEST_OPT})
    endif()
    if(_other_opts)
      continue()
    endif()
    if(TARGET ktvo_pch_test AND "GTest::gtest" IN_LIST _libs)
      target_precompile_headers(${_t} REUSE_FROM ktvo_pch_test)
    else()
      target_precompile_headers(${_t} REUSE_FROM ktvo_pch_lib)
    endif()
  endforeach()
endfunction()
