stale line
