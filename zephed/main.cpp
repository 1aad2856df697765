/* The editor's program: WinMain lives with the window procedure; w16main gives main(). */
