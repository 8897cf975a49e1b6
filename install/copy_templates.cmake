# Copies the report templates (*.fr3, with their folders) from SRC to DST; nothing else.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.fr3")
foreach(f ${files})
  get_filename_component(dir "${f}" DIRECTORY)
  file(COPY "${SRC}/${f}" DESTINATION "${DST}/${dir}")
endforeach()
