// Nothing but resources: the icon reader tests read this library as a file.
