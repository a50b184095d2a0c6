# Run by CPack in the package's staging folder before it is packed: the man page and the
# changelog compressed the way Debian keeps them (gzip -9, no name or time stamp inside).
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/${CPACK_POLYSECTION_DOCDIR})
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${CPACK_POLYSECTION_CHANGELOG} ${doc}/changelog)
file(GLOB pages ${root}/${CPACK_POLYSECTION_MANDIR}/man*/*.[0-9])
foreach(file ${doc}/changelog ${pages})
    execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
