# The one version of the editor. The application, the analytics context and the about window read it.
set(VAEL_VERSION 0.1.0)
# The application's own identity texts (about box, analytics context, settings file): its release,
# build number and build year. Read by src/app.
set(VAEL_APP_VERSION 1.5.0)
set(VAEL_APP_BUILD 10743)
set(VAEL_APP_BUILD_YEAR 2022)
