# Layers held by the build: a target is given only the folders it may include
# from, its own and, through what it links, those of the layers beneath it.
# Each folder is offered through a folder of its own under the build tree that
# holds one link to it, so that neither the source root nor the build root is
# ever an include folder, and a wrong include, quoted or angled, finds nothing.

function(larviks_offer_folder target visibility kind base folder)
  set(dir ${PROJECT_BINARY_DIR}/layers/${kind}/${folder})
  if(NOT IS_SYMLINK ${dir}/${folder})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${base}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${visibility} ${dir})
endfunction()

# larviks_layer(TARGET PUBLIC|PRIVATE FOLDER...): source folders, as
# "FOLDER/Header.h".
function(larviks_layer target visibility)
  foreach(folder IN LISTS ARGN)
    larviks_offer_folder(${target} ${visibility} source ${PROJECT_SOURCE_DIR} ${folder})
  endforeach()
endfunction()

# larviks_generated_layer(TARGET PUBLIC|PRIVATE FOLDER...): folders of the
# build tree that hold generated headers and resource scripts
# ("resources/AboutSettings.h", "win/FormLayouts.h").
function(larviks_generated_layer target visibility)
  foreach(folder IN LISTS ARGN)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
    larviks_offer_folder(${target} ${visibility} generated ${PROJECT_BINARY_DIR} ${folder})
  endforeach()
endfunction()
