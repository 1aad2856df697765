/* setup's program: WinMain lives with the background window; w16main gives main(). */
