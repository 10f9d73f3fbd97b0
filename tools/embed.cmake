# Writes IN as a C++ byte array named embed_<ID> with its size embed_<ID>_size.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "#include <cstddef>\nextern const unsigned char embed_${ID}[] = {${bytes}};\n"
  "extern const std::size_t embed_${ID}_size = ${size};\n")
