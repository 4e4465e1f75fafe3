# The forms' layouts (resources/layouts/), data read by both desktop front-ends:
# uic builds the Qt forms from them, win/layout_header.py the Win32 ones. The
# version is filled in at configure time.
set(LARVIKS_LAYOUTS "")
foreach(form TForm1 TForm2)
  configure_file(${PROJECT_SOURCE_DIR}/resources/layouts/${form}.ui
                 ${PROJECT_BINARY_DIR}/layouts/${form}.ui @ONLY)
  list(APPEND LARVIKS_LAYOUTS ${PROJECT_BINARY_DIR}/layouts/${form}.ui)
endforeach()
