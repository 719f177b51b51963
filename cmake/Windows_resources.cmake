# The Windows resources of each program: its icon (with the .prj and .cmp icons beside it, for the
# file types), a version block from the project's version and a manifest (per-monitor DPI
# awareness, long paths). The manifest leaves the ANSI code page alone: every file name and text
# of ours goes through the wide API or code page 936 by name, so UTF-8 there would help nothing,
# and under Wine it empties the line edits of the installed window.
set(QX580_PUBLISHER "QX580 开发组" CACHE STRING "Publisher named in the version block and the installer")
set(QX580_COPYRIGHT "© 2026 QX580 开发组" CACHE STRING "Copyright line of the version block")

function(qx580_windows_resources target description)
  set(QX580_RC_NAME ${target})
  set(QX580_RC_DESCRIPTION "${description}")
  set(QX580_RC_ICONS ${PROJECT_SOURCE_DIR}/resources/windows)
  set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
  foreach(part PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND parts 0)
    else()
      list(APPEND parts ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN parts "," QX580_RC_VERSION_COMMAS)
  list(JOIN parts "." QX580_RC_VERSION_DOTS)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/resources/${target})
  set(QX580_RC_MANIFEST ${out}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/qx580.manifest.in ${QX580_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/qx580.rc.in ${out}/${target}.rc @ONLY)
  # windres does not report what the script includes: a new manifest or icon rebuilds it.
  set_source_files_properties(${out}/${target}.rc PROPERTIES OBJECT_DEPENDS
    "${QX580_RC_MANIFEST};${QX580_RC_ICONS}/qx580.ico;${QX580_RC_ICONS}/qx580-prj.ico;${QX580_RC_ICONS}/qx580-cmp.ico")
  target_sources(${target} PRIVATE ${out}/${target}.rc)
endfunction()
