# The forms' layouts, read by both desktop front-ends (uic for the Qt forms,
# win/layout_header.py for the Win32 ones), with the version filled in.
set(LARVIKS_LAYOUTS "")
foreach(form Unit1/TForm1 Unit2/TForm2)
  get_filename_component(name ${form} NAME)
  configure_file(${PROJECT_SOURCE_DIR}/gui/${form}.ui ${PROJECT_BINARY_DIR}/layouts/${name}.ui @ONLY)
  list(APPEND LARVIKS_LAYOUTS ${PROJECT_BINARY_DIR}/layouts/${name}.ui)
endforeach()
