// Compiled only by the layering tests: includes the one header named on the
// command line, with the include roots of the library it is linked to.
#include RVX_PROBE_HEADER
