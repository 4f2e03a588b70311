# The libraries of the browser build: SDL2, SDL2_image, SDL2_ttf, SDL2_mixer and FreeType, built
# as static Emscripten libraries by scripts/web_deps.sh into SLUICE_WEB_DEPS_PREFIX, and the
# header-only JSON library taken from the host (its headers are plain C++).
set(SLUICE_WEB_DEPS_PREFIX "" CACHE PATH "Install prefix of the web libraries (scripts/web_deps.sh prints it)")
if(NOT EXISTS "${SLUICE_WEB_DEPS_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SLUICE_WEB_DEPS_PREFIX must name the folder that scripts/web_deps.sh built")
endif()

add_library(sluice_web_libraries INTERFACE)
target_include_directories(sluice_web_libraries SYSTEM INTERFACE
  "${SLUICE_WEB_DEPS_PREFIX}/include/SDL2" "${SLUICE_WEB_DEPS_PREFIX}/include")
# Dependants after the libraries they use: static archives are searched once, in order.
foreach(_lib SDL2_image SDL2_ttf SDL2_mixer freetype SDL2)
  target_link_libraries(sluice_web_libraries INTERFACE "${SLUICE_WEB_DEPS_PREFIX}/lib/lib${_lib}.a")
endforeach()

# Only the JSON headers are copied, so no other host header can shadow the Emscripten sysroot's.
find_path(SLUICE_HOST_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SLUICE_HOST_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian package nlohmann-json3-dev)")
endif()
file(COPY "${SLUICE_HOST_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/web-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/web-include")

# Without -pthread the C library's thread functions are stubs; nothing of the game starts a thread.
find_package(Threads REQUIRED)
