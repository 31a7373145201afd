# Menu entries and icons of the transmitter programmers, made from the program
# table by packaging/tx_desktop_entry.py: the entry's name is the caption the
# program's window shows, so a new row in the table needs nothing here.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(QUELLOR_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# quellor_tx_desktop_entry(ID): ru.ostrivo.ID.desktop and ru.ostrivo.ID.svg,
# built with the program (target ID_desktop_entry) and installed into the
# applications folder and the hicolor icon theme.
function(quellor_tx_desktop_entry id)
  set(out_dir ${PROJECT_BINARY_DIR}/packaging/applications)
  set(desktop ${out_dir}/ru.ostrivo.${id}.desktop)
  set(icon ${out_dir}/ru.ostrivo.${id}.svg)
  set(table ${PROJECT_SOURCE_DIR}/transmitter/common/variants/TxProgramTable.cpp)
  file(GLOB table_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/transmitter/common/variants/TxProgramTable*.cpp)
  set(script ${QUELLOR_PACKAGING_DIR}/tx_desktop_entry.py)
  set(icon_template ${QUELLOR_PACKAGING_DIR}/icons/transmitter.svg.in)
  add_custom_command(
    OUTPUT ${desktop} ${icon}
    COMMAND ${Python3_EXECUTABLE} ${script} --table ${table} --id ${id} --icon-template ${icon_template}
            --out-dir ${out_dir}
    DEPENDS ${script} ${icon_template} ${table_files}
    COMMENT "Menu entry of ${id}"
    VERBATIM)
  add_custom_target(${id}_desktop_entry ALL DEPENDS ${desktop} ${icon})
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endfunction()
