# Full screen in a real window under a virtual X server: F11 switches it on and the next run
# opens full screen; Alt+Enter switches it off again, back to the window's size of before; a
# remembered size that no screen can hold is not restored.
#   cmake -DSLUICE=... -DXVFB_RUN=... -DWORK=... -P fullscreen_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(home "${WORK}/home")

function(run_game name steps)
  string(REPLACE ";" "\n" text "${steps}")
  file(WRITE "${WORK}/${name}.txt" "${text}\nquit\n")
  execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x1280x24" "${SLUICE}" --level 1-2
                          --script "${WORK}/${name}.txt" --home "${home}"
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 90)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${name} ended with ${code}: ${errors}")
  endif()
endfunction()

# window(<var> <dump>): the dump's window record, as "WIDTHxHEIGHT full|windowed".
function(window var dump)
  file(READ "${WORK}/${dump}.json" json)
  string(JSON w GET "${json}" window width)
  string(JSON h GET "${json}" window height)
  string(JSON full GET "${json}" window fullscreen)
  if(full)
    set(${var} "${w}x${h} full" PARENT_SCOPE)
  else()
    set(${var} "${w}x${h} windowed" PARENT_SCOPE)
  endif()
endfunction()

function(expect what got wanted)
  if(NOT "${got}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${what}: '${got}', expected '${wanted}'")
  endif()
endfunction()

# The window saves its placement half a second after the last change, and when the run ends.
run_game(first "wait 300;dump ${WORK}/a.json;key f11;wait 800;dump ${WORK}/b.json;screenshot ${WORK}/fullscreen.png")
window(a a)
window(b b)
string(REPLACE " windowed" "" size "${a}")
expect("the first window" "${a}" "${size} windowed")
expect("after F11" "${b}" "${size} full")

run_game(second "wait 300;dump ${WORK}/c.json;key alt+return;wait 800;dump ${WORK}/d.json")
window(c c)
window(d d)
expect("the next run" "${c}" "${size} full")
expect("after Alt+Enter" "${d}" "${size} windowed")

# A size that fits no screen of 1024 by 1280 (as if a larger monitor had been unplugged).
file(GLOB_RECURSE settings "${home}/*/settings.jsn")
file(WRITE "${settings}" "{\"window\": {\"x\": 0, \"y\": 0, \"width\": 3000, \"height\": 2000, \"fullscreen\": false}}\n")
run_game(third "wait 300;dump ${WORK}/e.json")
window(e e)
expect("a size too large for the screens" "${e}" "${size} windowed")

# One that fits is restored, and where it stood.
file(WRITE "${settings}" "{\"window\": {\"x\": 100, \"y\": 60, \"width\": 500, \"height\": 900, \"fullscreen\": false}}\n")
run_game(fourth "wait 300;dump ${WORK}/f.json")
window(f f)
expect("a size that fits" "${f}" "500x900 windowed")
file(READ "${WORK}/f.json" json)
string(JSON x GET "${json}" window x)
expect("its place" "${x}" "100")
