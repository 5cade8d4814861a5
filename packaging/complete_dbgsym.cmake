# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it has built the packages: completes the debug symbols package.
#
# CPack 3.25 writes the .ddeb's md5sums with the files' staging paths, so dpkg cannot check them,
# and gives the package no documentation folder. Here md5sums lists the files by their installed
# paths, and usr/share/doc/tintora-dbgsym links to the main package's folder, as debhelper's
# symbols packages do (the symbols package depends on that exact version of the main one).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    set(root ${package}.tree)
    file(REMOVE_RECURSE ${root})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${root} COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE debug_files LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/*)
    list(SORT debug_files)
    set(md5sums "")
    foreach(debug_file IN LISTS debug_files)
        file(MD5 ${root}/${debug_file} sum)
        string(APPEND md5sums "${sum}  ${debug_file}\n")
    endforeach()
    file(WRITE ${root}/DEBIAN/md5sums "${md5sums}")

    file(MAKE_DIRECTORY ${root}/usr/share/doc)
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${root}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym
         SYMBOLIC)
    execute_process(COMMAND dpkg-deb --root-owner-group --build ${root} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${root})
endforeach()
