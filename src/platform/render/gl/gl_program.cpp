/*
 * Compiles a vertex and a fragment shader, then links them, stopping at the first step that fails.
 * Failure paths delete the objects made so far, so a result of 0 leaves the caller nothing to
 * free; a non-zero program is the caller's to delete.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

namespace qv::gl {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint len = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  // The reported length counts the terminating zero. At least one byte is kept, so an empty log
  // still yields a valid empty string.
  std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1), '\0');
  program ? glGetProgramInfoLog(object, len, nullptr, buf.data())
          : glGetShaderInfoLog(object, len, nullptr, buf.data());
  return buf.data();
}

GLuint Compile(GLenum type, const char* source, std::string* why) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  // The log has to be read before the shader is deleted.
  if (why) *why = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(s, false);
  glDeleteShader(s);
  return 0;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* why) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, why);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  if (why) *why = "link: " + InfoLog(p, true);
  glDeleteProgram(p);
  return 0;
}

}  // namespace qv::gl
