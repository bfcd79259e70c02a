// Compiling and linking GLSL ES 3.00 programs. Needs a current GL context.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace qv::gl {

// The linked program, or 0 with the compiler's or linker's message in *why.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* why);

}  // namespace qv::gl
