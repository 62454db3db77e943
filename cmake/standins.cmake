# Choosing stand-ins (see sources.cmake).

# ta_pick_standins(rest chosen files...): `rest` gets the files that are not
# stand-ins; `chosen` the stand-ins <dir>/<stem>_standin.cpp for which no
# <dir>/<stem>.cpp is among the files.
function(ta_pick_standins rest chosen)
  set(others)
  set(standins)
  foreach(f ${ARGN})
    if(f MATCHES "_standin\\.cpp$")
      list(APPEND standins ${f})
    else()
      list(APPEND others ${f})
    endif()
  endforeach()
  set(taken)
  foreach(f ${standins})
    string(REGEX REPLACE "_standin\\.cpp$" ".cpp" real ${f})
    if(NOT real IN_LIST others)
      list(APPEND taken ${f})
    endif()
  endforeach()
  set(${rest} ${others} PARENT_SCOPE)
  set(${chosen} ${taken} PARENT_SCOPE)
endfunction()

# ta_fakes_for(out fakes standins...): each stand-in, or the fake among
# `fakes` named <stem>_fake.cpp after it where there is one; a stem that two
# folders' stand-ins share takes the folder's name in front,
# <folder>_<stem>_fake.cpp.
function(ta_fakes_for out fakes)
  set(picked)
  foreach(f ${ARGN})
    get_filename_component(n ${f} NAME)
    get_filename_component(dir ${f} DIRECTORY)
    get_filename_component(dir ${dir} NAME)
    string(REGEX REPLACE "_standin\\.cpp$" "_fake.cpp" n ${n})
    set(use ${f})
    foreach(k ${fakes})
      get_filename_component(kn ${k} NAME)
      if(kn STREQUAL n OR kn STREQUAL "${dir}_${n}")
        set(use ${k})
      endif()
    endforeach()
    list(APPEND picked ${use})
  endforeach()
  set(${out} ${picked} PARENT_SCOPE)
endfunction()
