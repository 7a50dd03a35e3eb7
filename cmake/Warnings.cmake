# Applied to every target of the project (not to third-party code).
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
                    -Woverloaded-virtual -Wnull-dereference -Wformat=2)
if(QUORVEL_WERROR)
  add_compile_options(-Werror)
endif()
