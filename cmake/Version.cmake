# The one version of the editor. The application, the analytics context and the about window read it.
set(VAEL_VERSION 0.1.0)
