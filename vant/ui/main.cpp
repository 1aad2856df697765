/* The rate program: WinMain lives with the application object; w16main gives main(). */
