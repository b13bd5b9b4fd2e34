# Builds examples/ from a copy, against the installed package, and runs it on
# a demo database named by the config.ini of its own folder.
include(${CMAKE_CURRENT_LIST_DIR}/PackageSteps.cmake)
set(source ${WORK_DIR}/exemplo-fonte)
set(binary ${WORK_DIR}/exemplo-build)
set(loja ${WORK_DIR}/loja)
file(REMOVE_RECURSE ${source} ${loja})
file(COPY ${SOURCE_DIR}/examples/ DESTINATION ${source})
build_against_install(${source} ${binary})

file(MAKE_DIRECTORY ${loja})
file(COPY_FILE ${TEMPLATE_FDB} ${loja}/loja.fdb)
file(CHMOD ${loja}/loja.fdb PERMISSIONS OWNER_READ OWNER_WRITE)
file(READ ${DEMO_SQL} demo)
file(WRITE ${loja}/demo.sql "CONNECT '${loja}/loja.fdb' USER 'SYSDBA';\n${demo}\nCOMMIT;\n")
run_step("loading the demo data" ${ISQL_FB} -q -b -ch UTF8 -i ${loja}/demo.sql)
file(WRITE ${loja}/config.ini "[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=${loja}/loja.fdb\r\n")

run_step("resumo-loja" ${binary}/resumo-loja ${loja})
message(STATUS "${step_output}")
# The demo data has several companies; the number comes from the database's
# sequence; 3 x 12,3456 - 1,00 is 36,0368, rounded to cents.
string(REPEAT "[0-9]" 10 ten_digits)
foreach(expected "Várias empresas \\(SISTEMA/MULTIEMPRESA\\): SIM\n"
                 "Número de integração: ${ten_digits}\n"
                 "Total do item: 3 x R\\$ 12,3456 - R\\$ 1,00 de desconto = R\\$ 36,04\n")
  if(NOT step_output MATCHES "${expected}")
    message(FATAL_ERROR "resumo-loja did not print ${expected}")
  endif()
endforeach()

# A folder without config.ini: the library's reason in Portuguese and a plain
# failure, never an uncaught error (which ends with 134 and an English line).
set(vazia ${WORK_DIR}/sem-config)
file(REMOVE_RECURSE ${vazia})
file(MAKE_DIRECTORY ${vazia})
execute_process(COMMAND ${binary}/resumo-loja ${vazia} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT result EQUAL 1 OR errors MATCHES "terminate"
   OR NOT errors MATCHES "Erro: Não foi possível abrir o banco de dados de [^\n]*/sem-config/config\\.ini\\.\nMotivo: ")
  message(FATAL_ERROR "resumo-loja without config.ini ended with ${result}:\n${output}${errors}")
endif()
message(STATUS "${errors}")
