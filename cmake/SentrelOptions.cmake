# One interface target that every target of the project links.
option(SENTREL_WERROR "Treat compiler warnings as errors" OFF)
set(SENTREL_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
option(SENTREL_FUZZ "Build the libFuzzer targets in fuzz/ (clang only; see the fuzz preset)" OFF)

add_library(sentrel_options INTERFACE)
target_compile_features(sentrel_options INTERFACE cxx_std_17)
target_compile_options(sentrel_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(sentrel_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
if(SENTREL_WERROR)
    target_compile_options(sentrel_options INTERFACE -Werror)
endif()
if(SENTREL_SANITIZE)
    target_compile_options(sentrel_options INTERFACE -fsanitize=${SENTREL_SANITIZE} -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(sentrel_options INTERFACE -fsanitize=${SENTREL_SANITIZE})
endif()
