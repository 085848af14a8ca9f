# Fails when an include runs against the direction of the folders:
#   src/: core <- platform <- ui <- libs <- game <- main
#   src/game/: support, time <- config <- records <- engine, behaviors, multiplayer
#              <- missions <- services
#              <- screens/common, screens/menus, screens/map, screens/result, screens/shop, shop
#              <- screens/duel, screens/social, shell
# A folder of src/game/screens/ counts as its own step. Folders on one step may
# include each other (a person holds behaviours and Human builds them; the pause
# screen sells lives through the shop; the match screen hands a finished duel to
# the application delegate, which opens the lobby again).
# Run: cmake -DSOURCE_DIR=<repository>/src -P IncludeDirection.cmake

cmake_minimum_required(VERSION 3.25)

set(top_steps "core" "platform" "ui" "libs" "game" "main")
set(game_steps "support time" "config" "records" "engine behaviors multiplayer" "missions" "services"
               "screens/common screens/menus screens/map screens/result screens/shop shop"
               "screens/duel screens/social shell")

function(step_of folder steps out)
    set(index 0)
    foreach(step IN LISTS ${steps})
        string(REPLACE " " ";" members "${step}")
        if(folder IN_LIST members)
            set(${out} ${index} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} -1 PARENT_SCOPE)
endfunction()

# The folder below game/ that a path's step is read from: screens/<role> for the
# screens, the first folder otherwise.
function(game_folder parts out)
    list(GET parts 1 folder)
    list(LENGTH parts count)
    if(folder STREQUAL "screens" AND count GREATER 3)
        list(GET parts 2 role)
        set(folder "screens/${role}")
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.def")
foreach(file IN LISTS files)
    string(REPLACE "/" ";" parts "${file}")
    list(GET parts 0 from_top)
    set(from_game "")
    if(from_top STREQUAL "game")
        game_folder("${parts}" from_game)
    endif()
    step_of("${from_top}" top_steps from_top_step)
    step_of("${from_game}" game_steps from_game_step)

    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^#include \"[a-z]+/")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
        string(REPLACE "/" ";" inc_parts "${included}")
        list(GET inc_parts 0 to_top)
        step_of("${to_top}" top_steps to_top_step)
        if(to_top_step GREATER from_top_step)
            list(APPEND faults "${file} includes ${included}")
        elseif(from_top STREQUAL "game" AND to_top STREQUAL "game")
            game_folder("${inc_parts}" to_game)
            step_of("${to_game}" game_steps to_game_step)
            if(from_game_step EQUAL -1 OR to_game_step EQUAL -1)
                list(APPEND faults "${file} includes ${included}: game/${from_game} or game/${to_game} has no place in the direction")
            elseif(to_game_step GREATER from_game_step)
                list(APPEND faults "${file} includes ${included}")
            endif()
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes against the folders' direction:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files include only downwards")
