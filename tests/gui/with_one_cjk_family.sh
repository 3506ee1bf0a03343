#!/bin/sh
# Runs a command with fontconfig shown the DejaVu faces and one CJK family
# only, as on a system with just one of the font packages installed.
#   with_one_cjk_family.sh wqy|noto COMMAND [ARGUMENT...]
set -eu
family=$1
shift
case $family in
  wqy) files=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc ;;
  noto) files="/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
               /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc" ;;
  *) echo "unknown family $family" >&2; exit 2 ;;
esac
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/fonts" "$dir/cache"
ln -s /usr/share/fonts/truetype/dejavu "$dir/fonts/dejavu"
for file in $files; do
  [ -e "$file" ] || { echo "$file is not installed" >&2; exit 1; }
  ln -s "$file" "$dir/fonts/"
done
cat >"$dir/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dir/fonts</dir>
  <cachedir>$dir/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
FONTCONFIG_FILE=$dir/fonts.conf "$@"
