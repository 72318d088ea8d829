# What `cmake --install <build> --prefix P` lays down.
#
#   P/lib/ktvo/        the program folder: every program and library of the
#                      client, its plug-ins and companion programs, and the
#                      data folders Resources/ and resources/ (the client finds
#                      all of them beside itself; the libraries by $ORIGIN)
#   P/bin/KtVoClient, P/bin/KtVoSupportTool
#                      links into the program folder, for the two programs a
#                      person starts (the client reads its folder through the
#                      link, from /proc/self/exe)
#   P/share/applications/ktvoclient.desktop, P/share/icons/hicolor/*/apps/ktvoclient.png
#
#   ktvo_install_deliverables(<target>...)
#       Installs programs, shared libraries and plug-ins into the program folder.
#   ktvo_install_link(<program>)
#       Makes P/bin/<program> a relative link to the program folder's copy.
include_guard(GLOBAL)

set(KTVO_INSTALL_PROGRAM_DIR lib/ktvo)

function(ktvo_install_deliverables)
  install(TARGETS ${ARGN}
          RUNTIME DESTINATION ${KTVO_INSTALL_PROGRAM_DIR}
          LIBRARY DESTINATION ${KTVO_INSTALL_PROGRAM_DIR})
endfunction()

function(ktvo_install_link program)
  install(CODE "
    set(_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${_dir}\")
    message(STATUS \"Installing: \${_dir}/${program} -> ../${KTVO_INSTALL_PROGRAM_DIR}/${program}\")
    file(CREATE_LINK \"../${KTVO_INSTALL_PROGRAM_DIR}/${program}\" \"\${_dir}/${program}\" SYMBOLIC)
  ")
endfunction()
