// Found before Qt's own header when engine or history code is compiled.
#error "engine code never includes Qt Gui or Qt Widgets: windows belong in app/"
