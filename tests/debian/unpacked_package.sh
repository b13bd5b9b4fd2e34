#!/usr/bin/env bash
# Packages the existing build as scripts/package does, checks the package
# with lintian, unpacks it with dpkg-deb into a temporary root and runs the
# installed program from there: --ajuda, and the README's example answers
# checked (--verificar) on a demo database in a suite folder named by --pasta,
# whose issuer's state no longer lets the SAT issue coupons, asking the demo
# device through the installed helper.
#   unpacked_package.sh <build> <template.fdb> <demo.sql> <isql-fb> <libsat_falso.so> <sat-pronto.txt> <respostas-exemplo.ini>
set -euo pipefail
build="$1" template="$2" demo_sql="$3" isql="$4" sat_lib="$5" sat_replies="$6" example="$7"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >/dev/null
package="$(find "$work/cpack" -maxdepth 1 -name '*.deb' -print -quit)"
[ -n "$package" ] || fail "cpack made no .deb"
lintian --fail-on error "$package" || fail "lintian reports errors"
for field in libfbclient2 firebird3.0-server-core libqt6sql6-odbc qt6-translations-l10n libqt6widgets6 libcurl4 libfreexl1; do
  dpkg-deb -f "$package" Depends | grep -qw -- "$field" || fail "Depends lacks $field"
done

root="$work/root"
dpkg-deb -x "$package" "$root"
program="$root/usr/bin/assistente-sat"
[ -x "$root/usr/libexec/assistente-sat/leitor-xls" ] || fail "leitor-xls is not installed"
[ -x "$root/usr/libexec/assistente-sat/chamador-sat" ] || fail "chamador-sat is not installed"
[ -f "$root/usr/share/man/man1/assistente-sat.1.gz" ] || fail "the manual page is not installed"
# Never the machine's own settings file.
export ASSISTENTE_SAT_CONF="$work/assistente-sat.conf"
unset ASSISTENTE_SAT_PASTA

help="$("$program" --ajuda)" || fail "--ajuda ended with $?"
for documented in --respostas --verificar --pasta ASSISTENTE_SAT_PASTA "Códigos de saída"; do
  grep -qF -- "$documented" <<<"$help" || fail "--ajuda does not mention $documented"
done

# The demo database in a suite folder of its own.
suite="$work/suite"
mkdir "$suite"
cp "$template" "$suite/demo.fdb"
chmod u+w "$suite/demo.fdb"
{ echo "CONNECT '$suite/demo.fdb' USER 'SYSDBA';"; cat "$demo_sql"; echo "COMMIT;"; } > "$work/demo.sql"
"$isql" -q -b -ch UTF8 -i "$work/demo.sql" >/dev/null
printf '[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=%s\r\n' "$suite/demo.fdb" > "$suite/config.ini"
# The example names the demo device's library relative to the repository's
# root; its replies lie beside it, as scripts/demo places them.
mkdir -p "$work/repositorio/build/demo"
cp "$sat_lib" "$work/repositorio/build/demo/libsat-demo.so"
cp "$sat_replies" "$work/repositorio/build/demo/respostas-sat.txt"

before="$(ls -A "$suite" | sort)"
code=0
(cd "$work/repositorio" && "$program" --pasta "$suite" --respostas "$example" --verificar) \
  >"$work/out" 2>"$work/err" || code=$?
# The demo's issuer is in São Paulo, where CF-e by SAT is barred since 2026.
[ "$code" -eq 10 ] || fail "--verificar ended with $code, not 10: $(cat "$work/err")"
grep -qF "Emissor em SP: a emissão de CF-e pelo SAT é vedada desde 01/01/2026" "$work/out" \
  || fail "the summary does not say the state's rule: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--verificar wrote errors: $(cat "$work/err")"
head -n 1 "$work/out" | grep -qxF "Verificação concluída: as respostas e o banco de dados estão em ordem. Nada foi gravado." \
  || fail "unexpected summary: $(cat "$work/out")"
grep -qxF "Número de série: 900004019" "$work/out" \
  || fail "the installed helper did not bring the device's status: $(cat "$work/out")"
# Nothing but the record of what was said to the device and its session numbers.
after="$(printf '%s\n' "$before" sat-conversa.log sat-sessoes.txt | sort)"
[ "$(ls -A "$suite" | sort)" = "$after" ] || fail "--verificar left other files in the suite folder: $(ls -A "$suite")"

# Installed, the program is told where the suite's folder is or says so.
code=0
"$program" --respostas "$example" --verificar >/dev/null 2>"$work/err" || code=$?
[ "$code" -eq 9 ] || fail "with no suite folder the exit code is $code, not 9"
grep -qF "não sabe em que pasta ficam os arquivos da suíte" "$work/err" || fail "unexpected message: $(cat "$work/err")"
echo "ok"
