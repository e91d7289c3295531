# Precompiled headers. Parsing the Qt and GoogleTest headers is most of a small source's compile time,
# so the headers most sources include are parsed once per kind of target instead of once per source.
# Compiling the headers costs about as much as parsing them in a handful of sources, so a kind whose
# targets compile fewer translation units than VESTREL_PCH_MIN_UNITS gets none: in a unity build, where a
# batch of sources is one unit, that leaves out the kinds only a few benchmarks use.
# A kind is what a target links (Qt Core, Gui or Widgets; GoogleTest; Google Benchmark) and
# the compile options it has of its own: the first target of a kind compiles the headers, the others
# reuse them. The compiler checks that reused headers fit the source (-Winvalid-pch makes it say so,
# an error with our warnings); a target whose kind does not fit would fail to build, not build slowly.

set(vestrel_pch_core
  <QByteArray>
  <QDate>
  <QDateTime>
  <QDir>
  <QFile>
  <QFileInfo>
  <QHash>
  <QList>
  <QLocale>
  <QObject>
  <QString>
  <QStringList>
  <QVariant>
  <algorithm>
  <functional>
  <memory>
  <optional>
  <stdexcept>
  <string>
  <vector>
)
set(vestrel_pch_gui
  <QColor>
  <QFont>
  <QImage>
  <QPainter>
)
set(vestrel_pch_widgets
  <QApplication>
  <QLabel>
  <QLineEdit>
  <QTableView>
  <QToolButton>
  <QWidget>
)
# Not <QTest>: Qt Test defines each folder's own build path, and headers compiled with one folder's
# path do not serve another's.
set(vestrel_pch_gtest
  <QProcess>
  <QTemporaryDir>
  <gtest/gtest.h>
)
set(vestrel_pch_benchmark <benchmark/benchmark.h>)
set(VESTREL_PCH_MIN_UNITS 4 CACHE STRING "Fewest translation units a kind of target needs to get precompiled headers")

# Whether `target` links `wanted` (a target name, aliases resolved), directly or through others
# (vestrel_linked_targets, in checks.cmake).
function(vestrel_links target wanted out)
  set(queue ${target})
  set(seen ${target})
  while(queue)
    list(POP_FRONT queue current)
    vestrel_linked_targets(${current} links)
    foreach(link IN LISTS links)
      if(link STREQUAL wanted)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
      if(NOT link IN_LIST seen)
        list(APPEND seen "${link}")
        list(APPEND queue "${link}")
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The target that compiles the headers of one kind: it links only what makes the kind, so it has no
# definition that a target of the kind lacks (the compiler refuses headers made with a macro the source
# does not define), and it is built only for the targets that reuse its headers.
function(vestrel_pch_host kind headers links options out)
  string(MD5 key "${kind};${options}")
  string(SUBSTRING "${key}" 0 8 key)
  set(host vestrel_pch_${kind}_${key})
  if(NOT TARGET ${host})
    set(source "${PROJECT_BINARY_DIR}/precompiled/${host}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// The headers of this kind are compiled from CMake's own source.\n")
    add_library(${host} OBJECT EXCLUDE_FROM_ALL "${source}")
    target_link_libraries(${host} PRIVATE ${links})
    set_target_properties(${host} PROPERTIES COMPILE_OPTIONS "${options}" AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                                             UNITY_BUILD OFF)
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# How many translation units `target` compiles: one per source, or in a unity build one per batch of
# the sources it batches and one per source it leaves out of the batches.
function(vestrel_translation_units target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  get_target_property(dir ${target} SOURCE_DIR)
  set(alone 0)
  set(batched 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    get_source_file_property(skip "${source}" DIRECTORY "${dir}" SKIP_UNITY_BUILD_INCLUSION)
    if(unity AND NOT skip)
      math(EXPR batched "${batched} + 1")
    else()
      math(EXPR alone "${alone} + 1")
    endif()
  endforeach()
  if(batched GREATER 0)
    if(NOT batch OR batch LESS_EQUAL 0)
      set(batch ${batched})
    endif()
    math(EXPR alone "${alone} + (${batched} + ${batch} - 1) / ${batch}")
  endif()
  set(${out} ${alone} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the folders named the precompiled headers of its kind, where the kind's
# targets compile at least VESTREL_PCH_MIN_UNITS translation units.
function(vestrel_precompile_headers)
  set(all)
  foreach(folder IN LISTS ARGN)
    vestrel_targets_below("${PROJECT_SOURCE_DIR}/${folder}" targets)
    list(APPEND all ${targets})
  endforeach()
  set(kinds)
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    # Qt Core's headers are the base of every kind; a target without Qt keeps to its own.
    vestrel_links(${target} Qt6::Core core)
    if(NOT core)
      continue()
    endif()
    set(kind core)
    set(headers ${vestrel_pch_core})
    set(links Qt6::Core)
    vestrel_links(${target} Qt6::Gui gui)
    vestrel_links(${target} Qt6::Widgets widgets)
    if(gui OR widgets)
      string(APPEND kind _gui)
      list(APPEND headers ${vestrel_pch_gui})
      list(APPEND links Qt6::Gui)
    endif()
    if(widgets)
      string(APPEND kind _widgets)
      list(APPEND headers ${vestrel_pch_widgets})
      list(APPEND links Qt6::Widgets)
    endif()
    set(wanted_gtest GTest::gtest)
    set(wanted_benchmark benchmark::benchmark)
    foreach(what gtest benchmark)
      vestrel_links(${target} ${wanted_${what}} linked)
      if(linked)
        string(APPEND kind _${what})
        list(APPEND headers ${vestrel_pch_${what}})
        list(APPEND links ${wanted_${what}})
      endif()
    endforeach()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
      set(options)
    endif()
    list(APPEND options -Winvalid-pch)
    string(MD5 key "${kind};${options}")
    string(SUBSTRING "${key}" 0 8 key)
    set(kind_key ${kind}_${key})
    if(NOT kind_key IN_LIST kinds)
      list(APPEND kinds ${kind_key})
      set(kind_${kind_key}_kind ${kind})
      set(kind_${kind_key}_headers "${headers}")
      set(kind_${kind_key}_links "${links}")
      set(kind_${kind_key}_options "${options}")
      set(kind_${kind_key}_targets)
      set(kind_${kind_key}_units 0)
    endif()
    list(APPEND kind_${kind_key}_targets ${target})
    vestrel_translation_units(${target} units)
    math(EXPR kind_${kind_key}_units "${kind_${kind_key}_units} + ${units}")
  endforeach()
  foreach(kind_key IN LISTS kinds)
    if(kind_${kind_key}_units LESS VESTREL_PCH_MIN_UNITS)
      continue()
    endif()
    vestrel_pch_host(${kind_${kind_key}_kind} "${kind_${kind_key}_headers}" "${kind_${kind_key}_links}"
                     "${kind_${kind_key}_options}" host)
    foreach(target IN LISTS kind_${kind_key}_targets)
      target_compile_options(${target} PRIVATE -Winvalid-pch)
      target_precompile_headers(${target} REUSE_FROM ${host})
    endforeach()
  endforeach()
endfunction()
