# The built-in conversion table is compiled from data/tables at build time, never read at run time.
get_filename_component(QX580_STRENGTH_CSV ${CMAKE_CURRENT_LIST_DIR}/../../data/tables/jgj_t23_2011_table_a.csv
                       ABSOLUTE)
set(QX580_STRENGTH_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/Generate_strength_table.cmake)
set(QX580_STRENGTH_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/Builtin_strength_data.cpp)
add_custom_command(
  OUTPUT ${QX580_STRENGTH_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DCSV=${QX580_STRENGTH_CSV} -DOUT=${QX580_STRENGTH_SOURCE} -P ${QX580_STRENGTH_GENERATOR}
  DEPENDS ${QX580_STRENGTH_CSV} ${QX580_STRENGTH_GENERATOR}
  COMMENT "Checking and compiling the built-in conversion table"
  VERBATIM)
set(QX580_GENERATED_CORE_SOURCES ${QX580_STRENGTH_SOURCE})
